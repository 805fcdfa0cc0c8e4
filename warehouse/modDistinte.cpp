/*
 * Maintains bills of materials stored as parent and child rows, and prints them. A component,
 * whether typed or copied, is tested for cycles twice: during validation, where the user gets a
 * refusal, and again in the write unit, where a cycle throws. The writing functions work in the
 * caller's Scrittura and leave the commit to it. The reports are fixed-width text, so the heading
 * strings, the line widths and the column numbers used when printing have to change together.
 */
#include "warehouse/modDistinte.h"

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modImporti.h"
#include "core/modLetture.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Decimale.h"
#include "warehouse/modMagazzino.h"
#include "warehouse/modValoriMagazzino.h"

namespace modDistinte {

namespace {

using modErroriCondivisione::Scrittura;

const QString Tabella = QStringLiteral("DistinteMagazzino");
const QString ColonnaChiave = QStringLiteral("idDistinte");
// The order matters: Leggi picks values by position and Scrivi lists its own in the same sequence.
const QStringList Colonne = {QStringLiteral("CodPadre"), QStringLiteral("CodFiglio"), QStringLiteral("quantita"),
                             QStringLiteral("Sequenza")};

const QString TitoloV = QStringLiteral("                                     DISTINTA BASE VALORIZZATA");
const QString TitoloNImp = QStringLiteral("                                      ELENCO MATERIALI NECESSARI");
const QString TitoloN = QStringLiteral("                                  ELENCO MATERIALI NECESSARI");
// The printer titles differ from the screen ones by the page slot at the end, which the screen
// version has no use for.
const QString TitoloVStampa = QStringLiteral("                                     DISTINTA BASE VALORIZZATA                                 Pag. @@@");
const QString TitoloNImpStampa = QStringLiteral("                                      ELENCO MATERIALI NECESSARI                               Pag. @@@");
const QString TitoloNStampa = QStringLiteral("                                  ELENCO MATERIALI NECESSARI                           Pag. @@@");
// These headings fix the print positions, counted from 1: code at 7, description at 24, unit at
// 65. ScriviDistinta uses the same numbers.
const QString ColonneV = QStringLiteral("Seq.  Codice           Descrizione                              UM Quantità   Costo unit.    Costo tot.");
const QString ColonneNImp = QStringLiteral("Seq.  Codice           Descrizione                              UM Necessario  Presente Impegnato  Mancante");
const QString ColonneN = QStringLiteral("Seq.  Codice           Descrizione                              UM Necessario   Presente   Mancante");

using decimale::Numero;
using modMagazzino::NumeroDb;
using modMagazzino::Reale;
using modValoriMagazzino::Decimale;

bool Registrato(db::Connessione& c, const QString& codice)
{
    return !c.Valore(QStringLiteral("SELECT 1 FROM Magazzino WHERE Codice = ?"), {codice}).isNull();
}

}  // namespace

QString TestoCiclo(const QString& padre, const QString& figlio)
{
    return QStringLiteral("La distinta dell'articolo ") + figlio + QStringLiteral(" contiene già l'articolo ") + padre
           + QStringLiteral(": la distinta base diventerebbe ciclica");
}

namespace {

// The value rounded to `decimali`, halves away from zero.
Numero Arrotonda(const Numero& n, int decimali)
{
    // 2,345 at two decimals becomes 2,35, and -2,345 becomes -2,35. A value that cannot be
    // rescaled counts as 0.
    return Numero{decimale::Riscala(n, decimali, decimale::Regola::MetaLontanoDaZero).value_or(0), decimali};
}

// With decimals switched off, the reports show whole quantities, and the valued bill also
// calculates with them: 2,5 counts as 3.
int DecimaliQuantitaElenco(const OpzioniProgrammaT& o) { return o.QuantitaConDecimali ? o.NumeroDecimaliQuantita : 0; }

// The exact number in a column, through its text.
QString Quantita(const Numero& v, int larghezza, int decimali)
{
    return modTesto::NumeroDecimaliInColonna(modTesto::ValoreNumero(modValoriMagazzino::Testo(v)), larghezza, decimali);
}

// Each width is the last position of the rightmost column: 91 + 13 - 1 = 103 for the valued bill,
// 100 + 8 - 1 = 107 with the committed column and 92 + 8 - 1 = 99 without it.
int Larghezza(Elenco tipo, bool impegno)
{
    if (tipo == Elenco::Valorizzata)
        return 103;
    return impegno ? 107 : 99;
}

}  // namespace

std::optional<ComponenteDistinta> ComponenteDistinta::Leggi(Contesto& ctx, qint32 id)
{
    const auto riga = Record::LeggiRiga(ctx.Db(), Tabella, ColonnaChiave, id, Colonne);
    if (!riga)
        return std::nullopt;
    ComponenteDistinta d;
    d.idDistinte = id;
    d.CodPadre = riga->at(0).toString();
    d.CodFiglio = riga->at(1).toString();
    // Converted to the same kind of text the user types, because Scrivi parses this field back
    // into a number.
    d.Quantita = modValoriMagazzino::Testo(NumeroDb(riga->at(2)));
    d.Sequenza = riga->at(3).toString();
    // The raw row is kept beside the texts, so the later comparison uses database values and not
    // their formatted form.
    d.letti = *riga;
    return d;
}

// Blank checks come first and cost no query; the walk through the bills comes last. CreaCiclo
// would also catch an article added to itself, but the separate test gives that case its own
// message.
Esiti ComponenteDistinta::Valida(Contesto& ctx, Domande&) const
{
    db::Connessione& c = ctx.Db();
    Esiti e;
    if (modTesto::StringaVuota(CodFiglio))
        e.Rifiuta(QStringLiteral("Codice articolo mancante"), QStringLiteral("txtCodice"));
    else if (modTesto::StringaVuota(Quantita))
        e.Rifiuta(QStringLiteral("Quantità mancante"), QStringLiteral("txtQuantita"));
    else if (!Registrato(c, CodFiglio))
        e.Rifiuta(QStringLiteral("Codice articolo non registrato"), QStringLiteral("txtCodice"));
    else if (CodFiglio.compare(CodPadre, Qt::CaseInsensitive) == 0)
        e.Rifiuta(QStringLiteral("Non è possibile aggiungere un articolo alla propria distinta"), QStringLiteral("txtCodice"));
    else if (CreaCiclo(c, CodPadre, CodFiglio))
        e.Rifiuta(TestoCiclo(CodPadre, CodFiglio), QStringLiteral("txtCodice"));
    return e;
}

ComponenteDistinta::Scritto ComponenteDistinta::Scrivi(Scrittura& s, Contesto&) const
{
    // Checked again in the unit: another user may have changed a bill meanwhile.
    if (s.Passo([&] { return CreaCiclo(s.Connessione(), CodPadre, CodFiglio); }))
        throw modMagazzino::DistintaCiclica(CodFiglio);
    const QVariantList valori{CodPadre, CodFiglio, Reale(Decimale(Quantita)), Sequenza};
    // The comparison has to come before the write, which would otherwise overwrite another user's
    // change. A new component has no earlier row to compare with.
    if (!Aggiunta())
        Record::VerificaNonCambiato(s, Tabella, ColonnaChiave, idDistinte, Colonne, letti);
    // The new key and values are returned and not stored in the object, because the unit can still
    // fail. Applica takes them over after the commit; without that step, the next write would
    // compare against outdated values.
    return {Record::ScriviRiga(s, Tabella, ColonnaChiave, idDistinte, Colonne, valori).toInt(), valori};
}

void ComponenteDistinta::Applica(Contesto&, const Scritto& scritto)
{
    idDistinte = scritto.chiave;
    letti = scritto.letti;
}

// Walks down from `figlio` through its bill at every level and looks for `padre` among the codes
// reached. If A holds B and B holds C, adding A under C collects A, B and C, finds C and returns
// true. Adding D, which has no bill, collects D alone and returns false.
bool CreaCiclo(db::Connessione& c, const QString& padre, const QString& figlio)
{
    if (padre.compare(figlio, Qt::CaseInsensitive) == 0)
        return true;
    // UNION (not UNION ALL) ends even on a bill that is already cyclic.
    return !c.Valore(QStringLiteral("WITH RECURSIVE sotto(codice) AS (SELECT ? UNION "
                                    "SELECT d.CodFiglio FROM DistinteMagazzino d JOIN sotto ON d.CodPadre = sotto.codice) "
                                    "SELECT 1 FROM sotto WHERE codice = ? COLLATE NOCASE LIMIT 1"),
                     {figlio, padre})
                .isNull();
}

Esiti ValidaCopia(db::Connessione& c, const QString& destinazione, const QString& sorgente)
{
    Esiti e;
    // The test for a non-empty source lets two empty codes fall through to the missing-code
    // message.
    if (sorgente.compare(destinazione, Qt::CaseInsensitive) == 0 && !sorgente.isEmpty())
        e.Rifiuta(QStringLiteral("Non è possibile copiare la distinta dello stesso articolo"), QStringLiteral("txtCodice"));
    else if (modTesto::StringaVuota(sorgente))
        e.Rifiuta(QStringLiteral("Codice articolo mancante"), QStringLiteral("txtCodice"));
    else if (!Registrato(c, sorgente))
        e.Rifiuta(QStringLiteral("Codice articolo non registrato"), QStringLiteral("txtCodice"));
    else if (c.Valore(QStringLiteral("SELECT 1 FROM DistinteMagazzino WHERE CodPadre = ? LIMIT 1"), {sorgente}).isNull())
        e.Rifiuta(QStringLiteral("Il codice articolo specificato non ha una distinta base"), QStringLiteral("txtCodice"));
    else {
        // The direct components are enough, since CreaCiclo descends into their bills itself.
        // Copying a bill of B and C onto X is refused when X is B or C, or lies anywhere below
        // them.
        const QList<QVariantList> figli =
            c.Righe(QStringLiteral("SELECT DISTINCT CodFiglio FROM DistinteMagazzino WHERE CodPadre = ?"), {sorgente});
        for (const QVariantList& f : figli)
            if (CreaCiclo(c, destinazione, f.at(0).toString())) {
                e.Rifiuta(TestoCiclo(destinazione, f.at(0).toString()), QStringLiteral("txtCodice"));
                // One refusal is enough; it names the first component found to close a cycle.
                break;
            }
    }
    return e;
}

// Does not repeat the checks of ValidaCopia except the one for cycles: a source without a bill
// simply copies nothing.
void CopiaDistinta(Scrittura& s, const QString& sorgente, const QString& destinazione)
{
    // All rows are in memory before the first INSERT, so the loop never reads from the table while
    // writing to it.
    const QList<QVariantList> righe = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT Sequenza, CodFiglio, quantita FROM DistinteMagazzino "
                                                    "WHERE CodPadre = ? ORDER BY idDistinte"),
                                     {sorgente});
    });
    for (const QVariantList& r : righe) {
        // When this throws, earlier rows of the copy may already be inserted, so the caller must
        // not commit the unit.
        if (s.Passo([&] { return CreaCiclo(s.Connessione(), destinazione, r.at(1).toString()); }))
            throw modMagazzino::DistintaCiclica(r.at(1).toString());
        // The SELECT returns the sequence first and the INSERT wants it last, hence the indices 1,
        // 2, 0.
        s.Esegui(QStringLiteral("INSERT INTO DistinteMagazzino (CodPadre, CodFiglio, quantita, Sequenza) VALUES (?, ?, ?, ?)"),
                 {destinazione, r.at(1), r.at(2), r.at(0)});
    }
}

void EliminaComponente(Scrittura& s, qint32 id)
{
    // No row deleted means the component was already gone. It is reported as a deleted record, so
    // the caller does not take it for a success.
    if (s.Esegui(QStringLiteral("DELETE FROM DistinteMagazzino WHERE idDistinte = ?"), {id}) == 0)
        throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
}

Esiti ValidaImpegno(const QString& quantita)
{
    Esiti e;
    if (modTesto::StringaVuota(quantita))
        e.Rifiuta(QStringLiteral("Quantità da impegnare mancante"), QStringLiteral("txtQuantita"));
    return e;
}

void ImpegnaArticolo(Scrittura& s, Contesto& c, const QString& codice, const QString& quantita)
{
    // The article itself is committed first. If Impegna returns false, the exception leaves the
    // components untouched.
    if (!modMagazzino::Impegna(s, codice, Decimale(quantita)))
        throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
    modMagazzino::ImpegnaComponentiDistinta(s, c, codice, modTesto::ValoreDecimale(quantita));
}

std::optional<Elenco> ElencoDaCodice(const QString& codice)
{
    if (codice == u"V")
        return Elenco::Valorizzata;
    if (codice == u"N")
        return Elenco::MaterialiNecessari;
    return std::nullopt;
}

QString TitoloFinestra(Elenco tipo)
{
    return tipo == Elenco::Valorizzata ? QStringLiteral("Distinta base valorizzata") : QStringLiteral("Elenco materiali necessari");
}

Esiti ValidaElenco(Elenco tipo, const QString& quantitaDaProdurre)
{
    Esiti e;
    if (tipo == Elenco::MaterialiNecessari && modTesto::StringaVuota(quantitaDaProdurre))
        e.Rifiuta(QStringLiteral("Quantità da produrre mancante"), QStringLiteral("txtQProd"));
    return e;
}

QStringList Intestazione(Contesto& ctx, Elenco tipo, const QString& codice, const QString& quantitaDaProdurre,
                         bool stampante)
{
    db::Connessione& c = ctx.Db();
    const bool impegno = ctx.Opzioni.GestireQuantitaImpegnata;
    const int n = Larghezza(tipo, impegno);
    QString ditta = modLetture::RagioneSocialeDitta(ctx.Db());
    const QString data = modDate::DataInTesto(modDate::DataLavoro(ctx));
    // Right-aligns the date on the last column: ten characters on a width of 103 start at 103 - 10
    // + 1 = 94.
    modStampa::AccodaInColonna(ditta, data, n - int(data.size()) + 1);
    const QString trattini(n, u'-');
    QString titolo;
    QString colonne;
    if (tipo == Elenco::Valorizzata) {
        titolo = stampante ? TitoloVStampa : TitoloV;
        colonne = ColonneV;
    } else {
        // Without management of committed quantities, both title and column heading change,
        // because the report loses a column and becomes narrower.
        titolo = impegno ? (stampante ? TitoloNImpStampa : TitoloNImp) : (stampante ? TitoloNStampa : TitoloN);
        colonne = impegno ? ColonneNImp : ColonneN;
    }
    // An article that is not found leaves the description empty and the heading is still produced.
    const QString descrizione =
        c.Valore(QStringLiteral("SELECT Descrizione FROM Magazzino WHERE Codice = ?"), {codice}).toString();
    QStringList righe{ditta, trattini, titolo, QStringLiteral("Articolo: ") + codice + QStringLiteral(" - ") + descrizione};
    if (tipo == Elenco::MaterialiNecessari)
        righe << QStringLiteral("Quantità da produrre: ") + quantitaDaProdurre;
    righe << trattini << colonne << trattini;
    return righe;
}

// Lists the direct components of the bill; their own bills are not expanded. `quantitaDaProdurre`
// affects the materials list alone, as the valued bill is for one unit.
void ScriviDistinta(Contesto& ctx, modStampa::FileStampa& file, Elenco tipo, const QString& codice,
                    const QString& quantitaDaProdurre)
{
    db::Connessione& c = ctx.Db();
    const bool impegno = ctx.Opzioni.GestireQuantitaImpegnata;
    const int dp = modImporti::DecimaliPrezzi(ctx).toInt();
    const int dq = DecimaliQuantitaElenco(ctx.Opzioni);
    const Numero daProdurre = Decimale(quantitaDaProdurre);
    // Costs take 13 positions: the unit cost fills 77 to 89 and the line cost 91 to 103.
    auto costo = [&](const Numero& v) {
        return modTesto::ImportoInColonnaNoZero(modTesto::ValoreNumero(modValoriMagazzino::Testo(v)), 13, dp);
    };
    // Counted in whole units of the last price decimal, so the sum is exact and agrees with the
    // rounded line costs.
    decimale::Intero totale = 0;
    // The inner join leaves out a component that has no article row, from the lines and from the
    // total.
    db::Cursore righe(c, QStringLiteral("SELECT d.Sequenza, d.CodFiglio, m.Descrizione, m.UM, d.quantita, m.PrezzoNetto, "
                                        "m.Giacenza, m.QImpegnata FROM DistinteMagazzino d "
                                        "INNER JOIN Magazzino m ON d.CodFiglio = m.Codice "
                                        "WHERE d.CodPadre = ? ORDER BY d.Sequenza, d.CodFiglio"));
    righe.Esegui({codice});
    while (righe.Successiva()) {
        file.Colonna(righe.Testo(0), 1);
        file.Colonna(righe.Testo(1), 7);
        file.Colonna(righe.Testo(2), 24);
        file.Colonna(righe.Testo(3), 65);
        const Numero perUnita = NumeroDb(righe.Valore(4));
        if (tipo == Elenco::Valorizzata) {
            // Quantity and unit cost are rounded before multiplying, so that each line agrees with
            // the figures printed on it. With two price decimals and one for quantities, 1,5 x
            // 2,35 is 15 x 235 = 3525 at scale 3, which rounds to 3,53.
            const Numero q = Arrotonda(perUnita, dq);
            const Numero unitario = Arrotonda(NumeroDb(righe.Valore(5)), dp);
            const decimale::Numero riga{
                decimale::Riscala(decimale::Numero{q.cifre * unitario.cifre, q.scala + unitario.scala}, dp,
                                  decimale::Regola::MetaLontanoDaZero)
                    .value_or(0),
                dp};
            totale += riga.cifre;
            file.Colonna(Quantita(perUnita, 8, dq), 68);
            file.Colonna(costo(unitario), 77);
            file.Colonna(costo(riga), 91);
        } else {
            using modMagazzino::Differenza;
            // Here the quantity per unit is not rounded first; rounding is left to the printing,
            // so a small quantity is not distorted before being multiplied by the number to
            // produce.
            const Numero necessario = modMagazzino::Prodotto(daProdurre, perUnita);
            const Numero giacenza = NumeroDb(righe.Valore(6));
            const Numero impegnata = NumeroDb(righe.Valore(7));
            // Committed stock does not count as available. With 10 needed, 8 in stock and 3
            // committed, 10 - (8 - 3) = 5 are missing; without commitment management the result is
            // 10 - 8 = 2.
            const Numero mancante =
                impegno ? Differenza(necessario, Differenza(giacenza, impegnata)) : Differenza(necessario, giacenza);
            file.Colonna(Quantita(necessario, 8, dq), 70);
            file.Colonna(Quantita(giacenza, 8, dq), impegno ? 80 : 81);
            if (impegno)
                file.Colonna(Quantita(impegnata, 8, dq), 90);
            // The column stays blank when stock covers the need, so a figure there marks an
            // article in shortage.
            if (mancante.cifre > 0)
                file.Colonna(Quantita(mancante, 8, dq), impegno ? 100 : 92);
        }
        file.ScriviRiga();
    }
    if (tipo == Elenco::Valorizzata) {
        // The 13 dashes sit exactly above the total, in the line cost column. The label at 83 ends
        // at 89, leaving one blank before the amount.
        file.Colonna(QStringLiteral("-------------"), 91);
        file.ScriviRiga();
        file.Colonna(QStringLiteral("Totale:"), 83);
        file.Colonna(costo(decimale::Numero{totale, dp}), 91);
        file.ScriviRiga();
    }
}

QString DomandaElimina() { return QStringLiteral("Sei sicuro di voler eliminare questo componente della distinta base ?"); }
QString TestoNonEliminabile() { return QStringLiteral("Impossibile eliminare questo componente."); }

}  // namespace modDistinte
