/*
 * Reads and checks the boxes of a VAT code, tells whether stored rows use a code and moves stock
 * articles from one code to another. The Leggi functions return nothing for a text they refuse,
 * and ValidaCodiceIva turns those refusals into messages paired with the field concerned.
 * ModificaCodiceIvaArticoli counts the articles, asks for confirmation and only then writes,
 * leaving its refusals and notices in the Esiti it receives. The texts are fixed sentences for the
 * windows.
 */
#include "masterdata/modCodiciIva.h"

#include <limits>

#include "core/Record.h"
#include "core/TipiDocumento.h"
#include "core/modErroriCondivisione.h"
#include "core/modTesto.h"
#include "platform/Database.h"
#include "platform/Decimale.h"

namespace modCodiciIva {

namespace {

// Accepts only the characters 0 to 9, so digits of other scripts, a sign or an inner space are
// refused. An empty text is false: callers for which blank means 0 must test for it first.
bool SoloCifre(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

QString TestoDomandaElimina() { return QStringLiteral("Sei sicuro di voler eliminare questo codice I.V.A. ?"); }
QString TestoInUso() { return QStringLiteral("Impossibile eliminare questo codice I.V.A.: è utilizzato in altri archivi"); }
QString TestoCodiceDoppio()
{
    return QStringLiteral("Questo codice è già presente in archivio e non può essere immesso una seconda volta");
}
QString TestoNatureMultiple()
{
    return QStringLiteral("E' possibile selezionare solo una tra le caselle \"Esente\", \"Non imponibile\", \"Escluso/Fuori campo "
                          "I.V.A.\", \"Operazioni imponibili con I.V.A. non esposta in fattura\" e \"Ignora in elenco "
                          "clienti/fornitori\"");
}

QString TestoCodiceUsato()
{
    return QStringLiteral("Impossibile modificare l'aliquota, la percentuale di detraibilità o le caselle di questo codice I.V.A.: "
                          "è utilizzato in documenti o registrazioni già memorizzati. Per una nuova aliquota aggiungere un nuovo "
                          "codice I.V.A. e assegnarlo agli articoli di magazzino con il menu \"Azioni/Modifica codice I.V.A.\" "
                          "della finestra \"Magazzino\" (menu \"Archivi/Magazzino\" della finestra principale).");
}

std::optional<qint32> LeggiCodice(const QString& testo)
{
    const QString t = testo.trimmed();
    // Ten characters are as many as 2147483647 has, and any ten digits fit the 64-bit number
    // below, so the limit can be compared without overflow: 2147483648 is read and then refused.
    // Refusing a leading 0 excludes both the code 0 and a second spelling such as "022".
    if (!SoloCifre(t) || t.startsWith(QLatin1Char('0')) || t.size() > 10)
        return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

std::optional<double> LeggiAliquota(const QString& testo)
{
    if (modTesto::StringaVuota(testo))
        return 0.0;
    const auto n = decimale::DaTesto(QStringView(testo).trimmed());
    if (!n)
        return std::nullopt;
    // Trailing zeros are removed before the decimals are counted, so "22,500" passes as 22,5. The
    // limit is compared on whole numbers: 99,99 is 9999 with scale 2, below 100 * 100, while 100
    // is refused.
    const decimale::Numero normale = decimale::Normalizzato(*n);
    if (normale.scala > 2 || normale.cifre < 0 || normale.cifre >= 100 * decimale::Potenza10(normale.scala))
        return std::nullopt;
    return decimale::ToDouble(normale);
}

std::optional<int> LeggiPercDetr(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0;
    // The length is tested before toInt, so the conversion cannot overflow; 32767 is the largest
    // value accepted.
    if (!SoloCifre(t) || t.size() > 5 || t.toInt() > 32767)
        return std::nullopt;
    return t.toInt();
}

QString TestoAliquota(const QVariant& aliquota)
{
    if (aliquota.isNull())
        return QString();
    // A value that cannot be turned into a decimal is shown with the variant's own text instead of
    // being hidden.
    const auto n = decimale::DaDouble(aliquota.toDouble());
    if (!n)
        return aliquota.toString();
    const decimale::Numero normale = decimale::Normalizzato(*n);
    return decimale::Testo(normale.cifre, normale.scala, false);
}

// The checks on the single boxes all run, so their messages are shown together; the one on the
// natures comes only when they all pass. The messages and the fields grow together in `errore` and
// must keep the same length.
EsitoValidazione ValidaCodiceIva(const QString& codice, const QString& descrizione, const QString& aliquota,
                                 const QString& percDetr, const Nature& nature)
{
    EsitoValidazione e;
    e.aliquota = aliquota;
    e.percDetr = percDetr;
    const auto errore = [&e](const QString& m, const char* campo) {
        e.messaggi << m;
        e.campi << QLatin1String(campo);
        e.valido = false;
    };
    if (modTesto::StringaVuota(codice))
        errore(QStringLiteral("Codice mancante"), "idTabIVA");
    else if (!LeggiCodice(codice))
        errore(QStringLiteral("Codice non corretto"), "idTabIVA");
    if (modTesto::StringaVuota(descrizione))
        errore(QStringLiteral("Descrizione mancante"), "Descrizione");
    // A blank box becomes "0" in the result even when another check fails, so the caller gets the
    // completed boxes back in either case.
    if (modTesto::StringaVuota(e.aliquota))
        e.aliquota = QStringLiteral("0");
    if (modTesto::StringaVuota(e.percDetr))
        e.percDetr = QStringLiteral("0");
    if (!LeggiAliquota(e.aliquota))
        errore(QStringLiteral("Aliquota non corretta"), "Aliquota");
    if (!LeggiPercDetr(e.percDetr))
        errore(QStringLiteral("Percentuale di detraibilità non corretta"), "PercDetr");
    if (!e.valido)
        return e;
    if (nature.Scelte() > 1)
        errore(TestoNatureMultiple(), "Esente");
    return e;
}

bool UsatoDaDocumenti(db::Connessione& c, qint32 codice)
{
    // The list starts with one fixed table, so the SELECT has at least one EXISTS whatever the
    // document kinds are. A new kind in TipiDocumento is covered without changes here.
    QStringList tabelle{QStringLiteral("PrimanotaIVA")};
    for (const TipologiaDocumento& k : TipiDocumento::Elenco())
        tabelle << k.Righe();
    QStringList esiste;
    QVariantList valori;
    for (const QString& t : tabelle) {
        // Table names cannot be bound and are put into the text from the program's own list; the
        // code is bound once for each EXISTS, so placeholders and values stay equal in number.
        esiste << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE idTabIVA = ?)").arg(t);
        valori << codice;
    }
    return c.Valore(QStringLiteral("SELECT ") + esiste.join(QStringLiteral(" OR ")), valori).toBool();
}

int ContaArticoli(db::Connessione& c, qint32 codice)
{
    return c.Valore(QStringLiteral("SELECT COUNT(idTabIVA) FROM Magazzino WHERE idTabIVA = ?"), {codice}).toInt();
}

// The order matters: both codes must be present before the articles are counted, and the count
// must be known before the question, which quotes it. A refusal, an answer of no or a failed write
// returns false with the final notice left out.
bool ModificaCodiceIvaArticoli(db::Connessione& c, Domande& domande, Esiti& esiti, const QVariant& vecchio,
                               const QVariant& nuovo)
{
    if (vecchio.isNull() || nuovo.isNull()) {
        esiti.Rifiuta(QStringLiteral("E' necessario selezionare entrambi i codici I.V.A."));
        return false;
    }
    const int articoli = ContaArticoli(c, vecchio.toInt());
    // Without articles there is nothing to confirm, so the user gets a notice instead of a
    // question about 0 articles.
    if (articoli == 0) {
        esiti.Avvisa(QStringLiteral("Impossibile proseguire: non ci sono articoli di magazzino con il vecchio codice I.V.A."));
        return false;
    }
    if (!esiti.Chiedi(domande, QStringLiteral("Questo comando modificherà il codice I.V.A. di ") + QString::number(articoli)
                                   + QStringLiteral(" articoli di magazzino: sei sicuro di voler proseguire?")))
        return false;
    const bool fatto = modErroriCondivisione::EseguiScrittura(c, [&](modErroriCondivisione::Scrittura& s) {
        s.Esegui(QStringLiteral("UPDATE Magazzino SET idTabIVA = ? WHERE idTabIVA = ?"), {nuovo.toInt(), vecchio.toInt()});
    });
    // The success notice must come after this test, or it would also appear when the write did not
    // go through.
    if (!fatto)
        return false;
    esiti.Avvisa(QStringLiteral("Il codice I.V.A. è stato modificato"));
    return true;
}

}  // namespace modCodiciIva
