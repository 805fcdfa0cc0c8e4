/*
 * Reads one journal movement into editable texts, checks it, and writes or deletes it, moving the
 * article's stock by the difference when the user agrees. The calls follow an order: Leggi keeps
 * the row as stored, Valida settles the stock question, Scrivi compares the stored row with that
 * copy and writes, and Applica takes over the new copy after the commit. Scrivi leaves the object
 * as it was, so a unit that fails can be tried again from the same state. Deletion works from the
 * stored row alone and needs no loaded movement.
 */
#include "warehouse/modGiornaleMagazzino.h"

#include <QDate>

#include "core/Contesto.h"
#include "core/modDate.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "warehouse/modMagazzino.h"
#include "warehouse/modValoriMagazzino.h"

namespace modGiornaleMagazzino {

namespace {

const QString Tabella = QStringLiteral("GiornaleMagazzino");
const QString ColonnaChiave = QStringLiteral("idGiornaleMagazzino");
// The order matters: Leggi and DaLetti pick the values by position, and the check before writing
// compares the kept row with these same columns.
const QStringList Colonne = {QStringLiteral("Codice"),         QStringLiteral("quantita"),      QStringLiteral("DataMovimento"),
                             QStringLiteral("DataRegistrazione"), QStringLiteral("idCausale"),  QStringLiteral("NDocumento"),
                             QStringLiteral("DataDocumento"),  QStringLiteral("IdClifor"),      QStringLiteral("PrezzoNetto")};

QString TestoData(const QVariant& v)
{
    // The first ten characters are the date, so a stored time is ignored: "2024-03-05 00:00:00"
    // reads as 5 March 2024.
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? modDate::DataInTesto(d) : QString();
}

QVariant DataDb(const QString& testo)
{
    const auto d = modDate::ConvertiData(testo);
    return d ? QVariant(d->toString(Qt::ISODate)) : QVariant();
}

using decimale::Numero;
using modValoriMagazzino::Decimale;

// The new stock is computed here and written whole: a statement run again after a lock error
// sets the same value instead of moving the stock twice.
void CambiaGiacenza(modErroriCondivisione::Scrittura& s, const QString& codice, const Numero& variazione)
{
    const QList<QVariantList> giacenza = s.Passo(
        [&] { return s.Connessione().Righe(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = ?"), {codice}); });
    // An article no longer on file has no stock to correct, and the movement is still written or
    // deleted.
    if (giacenza.isEmpty())
        return;
    const Numero nuova = modMagazzino::Somma(modMagazzino::NumeroDb(giacenza.first().at(0)), variazione);
    s.Esegui(QStringLiteral("UPDATE Magazzino SET Giacenza = ? WHERE Codice = ?"), {modMagazzino::Reale(nuova), codice});
}

}  // namespace

std::optional<MovimentoGiornale> MovimentoGiornale::Leggi(Contesto& ctx, qint32 id)
{
    db::Connessione& c = ctx.Db();
    const auto riga = Record::LeggiRiga(c, Tabella, ColonnaChiave, id, Colonne);
    if (!riga)
        return std::nullopt;
    const QVariantList& r = *riga;
    MovimentoGiornale m;
    m.idGiornaleMagazzino = id;
    // This must come before Quantita is filled, as it sets the quantityLetta that the text is made
    // from.
    m.DaLetti(r);
    m.Codice = r.at(0).toString();
    m.Quantita = modValoriMagazzino::Testo(m.quantitaLetta);
    m.DataMovimento = TestoData(r.at(2));
    m.idCausale = r.at(4).toInt();
    m.NDocumento = r.at(5).toString();
    m.DataDocumento = TestoData(r.at(6));
    // Null becomes -1 here and Scrivi turns -1 back into Null.
    m.IdClifor = r.at(7).isNull() ? -1 : r.at(7).toInt();
    m.Prezzo = modValoriMagazzino::Testo(modMagazzino::NumeroDb(r.at(8)));
    const QVariant direzione = c.Valore(QStringLiteral("SELECT CaricoScarico FROM CausMovMag WHERE idCausale = ?"), {m.idCausale});
    m.scarico = direzione.toString() == u"S";
    return m;
}

// Sets the kept row and the quantity taken from it together, both after a read and after a write,
// so the two cannot drift apart.
void MovimentoGiornale::DaLetti(const QVariantList& r)
{
    quantitaLetta = modMagazzino::NumeroDb(r.at(1));
    letti = r;
}

Esiti MovimentoGiornale::Valida(Contesto&, Domande& domande)
{
    Esiti e;
    // The checks on movement date and quantity form one chain, which stops at the first refusal.
    // The document date is tested apart from it, and may be blank.
    if (modTesto::StringaVuota(DataMovimento))
        e.Rifiuta(QStringLiteral("Data movimento mancante"), QStringLiteral("txtDataMov"));
    else if (!modDate::DataValida(DataMovimento))
        e.Rifiuta(QStringLiteral("Data movimento non corretta"), QStringLiteral("txtDataMov"));
    else if (modTesto::StringaVuota(Quantita))
        e.Rifiuta(QStringLiteral("Quantità mancante"), QStringLiteral("txtQMov"));
    else if (Decimale(Quantita).cifre == 0)
        e.Rifiuta(QStringLiteral("Quantità 0 non accettabile: se è il caso è possibile eliminare il movimento"),
                  QStringLiteral("txtQMov"));
    if (!modTesto::StringaVuota(DataDocumento) && !modDate::DataValida(DataDocumento))
        e.Rifiuta(QStringLiteral("Data documento non corretta"), QStringLiteral("txtDataDoc"));
    // The question is asked once the checks have passed. The flag is set anew at each validation,
    // so a Yes given earlier does not carry over to a refused attempt.
    CorreggiGiacenza = e.Valido() && ChiediCorrezione(domande);
    return e;
}

// Compares numbers and not texts, so decimals typed with an extra trailing zero are no change.
bool MovimentoGiornale::QuantitaCambiata() const { return modMagazzino::Confronta(Decimale(Quantita), quantitaLetta) != 0; }

bool MovimentoGiornale::ChiediCorrezione(Domande& domande) const
{
    return QuantitaCambiata() && domande.ChiediSi(DomandaCorrezione());
}

Numero MovimentoGiornale::Correzione() const
{
    const Numero nuova = Decimale(Quantita);
    // For a quantity read as 10 and typed as 12, a load raises the stock by 2 and an unload lowers
    // it by 2.
    return scarico ? modMagazzino::Differenza(quantitaLetta, nuova) : modMagazzino::Differenza(nuova, quantitaLetta);
}

MovimentoGiornale::Scritto MovimentoGiornale::Scrivi(modErroriCondivisione::Scrittura& s, Contesto&) const
{
    // The check comes before any write: if the row differs from the copy read, nothing of this
    // movement or its stock has been touched yet.
    Record::VerificaNonCambiato(s, Tabella, ColonnaChiave, idGiornaleMagazzino, Colonne, letti);
    // The reason and the registration date are left as stored, so the direction read by Leggi
    // still holds for the correction below.
    s.Esegui(QStringLiteral("UPDATE GiornaleMagazzino SET Codice = ?, quantita = ?, DataMovimento = ?, NDocumento = ?, "
                            "DataDocumento = ?, PrezzoNetto = ?, IdClifor = ? WHERE idGiornaleMagazzino = ?"),
             {Codice, modMagazzino::Reale(Decimale(Quantita)), DataDb(DataMovimento), NDocumento,
              modTesto::StringaVuota(DataDocumento) ? QVariant() : DataDb(DataDocumento), modMagazzino::Reale(Decimale(Prezzo)),
              IdClifor == -1 ? QVariant() : QVariant(IdClifor), idGiornaleMagazzino});
    if (CorreggiGiacenza && QuantitaCambiata())
        CambiaGiacenza(s, Codice, Correzione());
    // The row is read back inside the same unit, so the copy for the next check holds the values
    // as the database returns them, not as they were typed.
    return {idGiornaleMagazzino, *Record::LeggiRiga(s.Connessione(), Tabella, ColonnaChiave, idGiornaleMagazzino, Colonne)};
}

void MovimentoGiornale::Applica(Contesto&, const Scritto& scritto)
{
    DaLetti(scritto.letti);
    // The correction has been made; clearing the flag keeps a further write from repeating it
    // without a new answer.
    CorreggiGiacenza = false;
}

void EliminaMovimento(modErroriCondivisione::Scrittura& s, qint32 id, bool correggiGiacenza)
{
    // Article, quantity and reason are read before the deletion, since the correction is worked
    // out from them.
    const QList<QVariantList> riga = s.Passo([&] {
        return s.Connessione().Righe(QStringLiteral("SELECT Codice, quantita, idCausale FROM GiornaleMagazzino "
                                                    "WHERE idGiornaleMagazzino = ?"),
                                     {id});
    });
    if (riga.isEmpty())
        throw db::ErroreDb(db::ErrRecordEliminato, db::DescrizioneErrore(db::ErrRecordEliminato));
    if (correggiGiacenza) {
        const QVariantList& r = riga.first();
        const Numero q = modMagazzino::NumeroDb(r.at(1));
        // Undoes the movement: an unload of 5 gives 5 back, a load of 5 takes 5 away. An
        // unregistered reason throws here, before either write.
        CambiaGiacenza(s, r.at(0).toString(), modMagazzino::IsCausaleScarico(s, r.at(2).toInt()) ? q : Numero{-q.cifre, q.scala});
    }
    s.Esegui(QStringLiteral("DELETE FROM GiornaleMagazzino WHERE idGiornaleMagazzino = ?"), {id});
}

QString DomandaCorrezione()
{
    return QStringLiteral("E' stata modificata la quantità movimentata: vuoi correggere anche la giacenza a magazzino ?");
}
QString DomandaElimina() { return QStringLiteral("Sei sicuro di voler eliminare questo movimento ?"); }
QString DomandaCorreggiElimina() { return QStringLiteral("Vuoi correggere la giacenza a magazzino di questo articolo?"); }

}  // namespace modGiornaleMagazzino
