/*
 * Reads one invoice with its client and due dates, turns them into the texts a user picks from,
 * and draws the chosen due date on the receipt form. LeggiDocumentoRiBa fills a DocumentoRiBa that
 * the label and the form both take as input. A list line built by RigaScadenza is later cut apart
 * by ImportoDaRiga and DataDaRiga, so the three share one column layout. StampaModuloRiBa draws in
 * font order and cancels the job at the first font that is refused.
 */
#include "fiscal/modRicevuteBancarie.h"

#include "accounting/ValoriDb.h"
#include "core/modOpzioni.h"
#include "core/modStampa.h"
#include "core/modTesto.h"
#include "documents/modRigheDocumento.h"
#include "fiscal/RicevuteBancarie.h"
#include "platform/Database.h"
#include "platform/Stampante.h"

namespace modRicevuteBancarie {

namespace {

// The label, the list line and the form figures all take their decimals from here, so one amount
// reads alike in all three.
int Decimali(Moneta m) { return m == Moneta::Lire ? 0 : 2; }
// A valid date fills exactly 10 characters, the width DataDaRiga cuts; an invalid one leaves its
// place blank.
QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

std::optional<DocumentoRiBa> LeggiDocumentoRiBa(db::Connessione& c, const QString& tipo, qint32 idDocumento)
{
    // A type other than "FA" is handled as a plain invoice, here and in the registration lookup
    // below.
    const bool acc = tipo == QLatin1String("FA");
    const QString tabella = acc ? QStringLiteral("TestataFattAcc") : QStringLiteral("TestataFatture");
    // The inner join also returns no row when the client is gone, so that case looks like a
    // missing document. The columns are read by position: the SELECT list and the indexes below
    // must change together.
    const QList<QVariantList> r = c.Righe(
        QStringLiteral("SELECT t.Numero, t.Data, t.ImportoTotale, t.ImportoIVA, t.BancaAppoggio, f.nomeAbituale, f.RagioneSociale1, "
                       "f.RagioneSociale2, f.Indirizzo, f.cap, f.Citta, f.Provincia FROM %1 t JOIN CliFor f ON f.idCliFor = t.IdClifor "
                       "WHERE t.IdDocumento = ?")
            .arg(tabella),
        {idDocumento});
    if (r.isEmpty())
        return std::nullopt;
    const QVariantList& v = r.first();
    DocumentoRiBa d;
    d.accompagnatoria = acc;
    d.numero = v[0].toInt();
    d.data = contabilita::DataDaDb(v[1]);
    // The header keeps taxable and VAT apart: 1000 and 220 become a total of 1220.
    d.totale = ricevute::ImportoTestata(v[2]) + ricevute::ImportoTestata(v[3]);
    d.bancaAppoggio = v[4].toString();
    d.nomeAbituale = v[5].toString();
    d.ragioneSociale1 = v[6].toString();
    d.ragioneSociale2 = v[7].toString();
    d.indirizzo = v[8].toString();
    d.cap = v[9].toString();
    d.citta = v[10].toString();
    d.provincia = v[11].toString();
    // A negative key means the document is not registered; it is still returned, with an empty
    // due-date list.
    const qint32 reg = modRigheDocumento::IdPrimanotaDocumento(c, idDocumento, acc ? QStringLiteral("FA") : QStringLiteral("F_"));
    // A credit note is owed to the client: none of its due dates is a receipt to collect.
    const bool nota = reg >= 0 && c.Valore(QStringLiteral("SELECT NotaAccredito FROM PrimanotaDocumenti WHERE idPrimanota = ?"), {reg})
                                          .toString() == QLatin1String("S");
    if (reg >= 0 && !nota)
        d.scadenze = modScadenze::CaricaScadenze(c, reg);
    return d;
}

QString EtichettaDocumento(const DocumentoRiBa& d, Moneta moneta)
{
    return (d.accompagnatoria ? QStringLiteral("Fattura accompagnatoria ") : QStringLiteral("Fattura ")) + QStringLiteral("n. ") +
           QString::number(d.numero) + QStringLiteral(" del ") + Data(d.data) + QStringLiteral(" importo ") +
           modTesto::FormattaCurrency(d.totale, Decimali(moneta));
}

QString RigaScadenza(const Scadenza& s, Moneta moneta)
{
    // The amount takes positions 0 to 12, the space position 13 and the date positions 14 to 23,
    // the same offsets the two readers below use.
    return modTesto::ImportoInColonna(modTesto::ValoreNumero(s.Importo), 13, Decimali(moneta)) + QLatin1Char(' ') +
           Data(s.DataScadenza);
}

QString ImportoDaRiga(const QString& riga) { return riga.left(13).trimmed(); }
QString DataDaRiga(const QString& riga) { return riga.mid(14, 10).trimmed(); }

QString ImportoInLettere(const Importo& importo, Moneta moneta)
{
    // In euro only the whole part is spelled out, since the cents follow as digits: 1234.50 gives
    // the words for 1234 and then "/50".
    QString t = modTesto::NumeroInLettere(moneta == Moneta::Lire ? importo : Importo::DaUnita(importo.ParteIntera()));
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    if (moneta == Moneta::Euro) {
        // From ten-thousandths to cents: 1234.50 is 12345000, divided by 100 is 123450, and the
        // remainder is 50. The remainder keeps the sign of the amount, hence qAbs; five cents are
        // padded to "/05".
        const qint64 centesimi = (importo.Arrotonda(2).Decimillesimi() / 100) % 100;
        t += QStringLiteral("/%1").arg(qAbs(centesimi), 2, 10, QLatin1Char('0'));
    }
    return t;
}

bool StampaModuloRiBa(Stampante& s, const DatiModuloRiBa& dati, const OpzioniRicevuteBancarie& margini,
                      const CarattereStampa& normale, const CarattereStampa& compresso, Moneta moneta, Esiti& avvisi)
{
    // The document pointer must be set: it is dereferenced without a test.
    const DocumentoRiBa& d = *dati.documento;
    // The positions below are laid out for a left margin of 20; a margin of 25 moves the whole
    // form 5 mm to the right.
    const double x0 = margini.MargineSinistro - 20.0;
    const double y0 = margini.MargineSuperiore;
    const auto scrivi = [&](double x, double y, const QString& testo) {
        s.ImpostaX(x0 + x);
        s.ImpostaY(y0 + y);
        s.StampaAccanto(testo);
    };
    const auto cifre = [&](const Importo& i) { return modTesto::ImportoInColonna(modTesto::ValoreNumero(i), 13, Decimali(moneta)); };

    // The receipt's own paper: 4 inches high, 250 mm wide.
    s.ImpostaCarta(250.0, 101.6);
    if (!modStampa::ImpostaFontStampante(s, normale, avvisi)) {
        s.Annulla();
        return false;
    }
    scrivi(135, 1, Data(dati.scadenza));
    scrivi(172, 1, cifre(dati.importo));

    // The compressed font must be active before the words are measured, because the width decides
    // where they are split.
    if (!modStampa::ImpostaFontStampante(s, compresso, avvisi)) {
        s.Annulla();
        return false;
    }
    QString lettere = ImportoInLettere(dati.importo, moneta);
    QString seconda;
    const double larghezza = s.LarghezzaTesto(lettere);
    if (larghezza > 90 && !lettere.isEmpty()) {
        // The average character width estimates how many characters fit in 90 mm: 60 characters
        // measuring 120 mm average 2 mm, so 45 stay on the first line and 15 go to the second.
        // When rounding gives the full length, as with 60 characters at 90.5 mm, the text stays on
        // one line.
        const int n = qRound(90.0 / (larghezza / lettere.size()));
        if (lettere.size() > n) {
            seconda = lettere.mid(n);
            lettere = lettere.left(n);
        }
    }
    scrivi(115, 14, lettere);
    if (!seconda.trimmed().isEmpty())
        scrivi(115, 19, seconda);
    scrivi(92, 36, QStringLiteral("a"));
    scrivi(112, 36, QStringLiteral("a"));
    scrivi(130, 36, modTesto::NumeroInColonna(modTesto::ValoreNumero(d.numero), 6));
    scrivi(159, 36, Data(d.data));
    scrivi(190, 36, cifre(d.totale));
    scrivi(7, 52, d.bancaAppoggio.left(30));

    if (!modStampa::ImpostaFontStampante(s, normale, avvisi)) {
        s.Annulla();
        return false;
    }
    scrivi(83, 53, d.ragioneSociale1);
    scrivi(83, 58, d.ragioneSociale2);
    scrivi(83, 63, d.indirizzo);
    scrivi(83, 68, d.cap + QLatin1Char(' ') + d.citta +
                       (d.provincia.trimmed().isEmpty() ? QString() : QStringLiteral(" (") + d.provincia + QLatin1Char(')')));
    s.Fine();
    return true;
}

}  // namespace modRicevuteBancarie
