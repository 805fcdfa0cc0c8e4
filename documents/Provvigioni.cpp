/*
 * Prints the commissions of the agents over a period, either on invoices issued or on amounts
 * collected. ScriviProvvigioni lists the agents with matching documents, then runs one document
 * query per agent, asks ProvvigioneFattura for the commission of each row found and closes the
 * agent with totals. The mode decides the joins, the period condition, the columns and the share
 * of the commission that is due. A refusal met while looking up an article's rate travels back as
 * text and ends the report.
 */
#include "documents/Provvigioni.h"

#include "accounting/modScadenze.h"
#include "core/CampiRecord.h"
#include "core/Contesto.h"
#include "core/TracciatoStampa.h"
#include "core/modDate.h"
#include "core/modStampa.h"
#include "documents/modImportiRiga.h"
#include "documents/modRigheDocumento.h"
#include "platform/Cursore.h"
#include "platform/Database.h"
#include "platform/Lettura.h"

namespace Provvigioni {

namespace {

using modStampa::Allinea;
using modStampa::ColonnaStampa;
using modStampa::Formato;

// The last amount column starts at 88 and is 13 wide, so it ends exactly at 100.
constexpr int Larghezza = 100;

QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

// Amount columns start 14 apart (46, 60, 74, 88) and are 13 wide, which leaves one blank between
// them.
ColonnaStampa Colonna(int inizio) { return {.Larghezza = 13, .Allineamento = Allinea::Destra, .Tipo = Formato::Importo, .Decimali = 2, .Inizio = inizio}; }

}  // namespace

// Sums amount times rate over the rows, then applies the customary discount and the share `quota`,
// a percentage. A row of 1000 at 5 % gives 50; a customary discount of 10 brings it to 45, and a
// share of 50 to 22,50. On a refusal the amount returned is zero.
Provvigione ProvvigioneFattura(Contesto& ctx, const modAgenti::RegolaAgente& regola, qint32 idDocumento, float scontoAbituale,
                               float quota)
{
    const VociDocumento voci =
        modRigheDocumento::LeggiVoci(ctx, ctx.Db(), QStringLiteral("RigheFatture"), idDocumento, QStringLiteral("E"), QString());
    // The sum stays a double until the return, so fractions of a cent from single rows are not
    // lost one by one.
    double somma = 0;
    // An agent whose commission type is none of the three below keeps this 0 and earns nothing.
    float percentuale = 0;
    for (const RigaDocumento& r : voci) {
        const Importo a = modImportiRiga::ImportoRiga(r, QStringLiteral("E"), modImportiRiga::CalcoloFormato);
        // Skipping before the rate is chosen also means that a row worth nothing cannot cause an
        // article refusal.
        if (a.Zero())
            continue;
        // Worked out at full precision, then kept as a single: 5 % stays 5, not a hair above it.
        const float effettivo = float((1 - (1 - decimale::ToDouble(r.Sconto) / 100) * (1 - double(scontoAbituale) / 100)) * 100);
        if (regola.TipoProvvigione == QLatin1String("F")) {
            percentuale = regola.ProvvFissa;
        } else if (regola.TipoProvvigione == QLatin1String("S")) {
            // The rate follows the two discounts combined, not added: 10 on the row and 5
            // customary give 1 - 0,9 × 0,95, that is 14,5 and not 15.
            percentuale = modAgenti::ProvvigioneDaSconto(regola, effettivo);
        } else if (regola.TipoProvvigione == QLatin1String("A")) {
            // The rate belongs to the article, so it is looked up row by row. A refusal drops what
            // was summed so far: an invoice has a whole commission or none.
            const modAgenti::PercentualeArticolo p = modAgenti::ProvvigioneArticolo(ctx.Db(), r.Codice);
            if (p.rifiuto)
                return {Importo(), p.rifiuto};
            percentuale = p.percentuale;
        }
        somma += a.ToDouble() * percentuale / 100;
    }
    // The customary discount is one factor common to all the rows, so it is taken off the sum
    // once.
    somma *= 1 - double(scontoAbituale) / 100;
    // A result that cannot be held as an Importo becomes zero.
    return {Importo::DaDouble(somma * double(quota) / 100).value_or(Importo()), std::nullopt};
}

// The name is cut or padded to 90 characters, so the date starts at column 91 whatever the name's
// length.
QStringList Intestazione(const Opzioni& o, const QString& ragioneSociale, const QDate& dataLavoro, bool stampante)
{
    QString prima = ragioneSociale.left(90).leftJustified(90, u' ') + modDate::DataInTesto(dataLavoro);
    // Both mode words are padded to ten characters, which keeps the dates at the same position in
    // either title.
    QString titolo = QStringLiteral("CALCOLO PROVVIGIONI AGENTI - FATTURE ")
                     + (o.modo == Modo::Emesse ? QStringLiteral("EMESSE    ") : QStringLiteral("INCASSATE ")) + QStringLiteral("DAL ")
                     + modDate::DataInTesto(o.DataIni) + QStringLiteral(" AL ") + modDate::DataInTesto(o.DataFin);
    if (stampante)
        titolo += QString(17, u' ') + modStampa::SegnapostoPagina();
    const QString linea(Larghezza, u'-');
    return {prima, linea, titolo, linea};
}

// Returns nothing when the report is complete, else the text to show. A refusal can come after
// rows of earlier invoices have already been written.
std::optional<QString> ScriviProvvigioni(Contesto& ctx, modStampa::FileStampa& file, const Opzioni& o)
{
    db::Connessione& c = ctx.Db();
    const bool incassate = o.modo == Modo::Incassate;
    // An invoice's own registration: accompanying invoices number their documents apart.
    const QString registrazioni = QStringLiteral(
        " INNER JOIN PrimanotaDocumenti ON PrimanotaDocumenti.idDocumento = TestataFatture.IdDocumento "
        "AND PrimanotaDocumenti.CreatoDa = 'F_' "
        "INNER JOIN PrimanotaMovimenti ON PrimanotaMovimenti.idPrimanota = PrimanotaDocumenti.idPrimanota");
    // Collected: a credit note's due date settled by going onto an earlier one collected nothing.
    const QString periodo = incassate ? QStringLiteral(" PrimanotaMovimenti.DataMovimento >= ? AND PrimanotaMovimenti.DataMovimento <= ? AND ")
                                            + modScadenze::CondizioneIncasso(QStringLiteral("PrimanotaMovimenti"),
                                                                             QStringLiteral("PrimanotaDocumenti"))
                                      : QStringLiteral(" TestataFatture.Data >= ? AND TestataFatture.Data <= ?");
    // DISTINCT is needed because the joins give an agent one row per invoice or movement. The
    // period condition is the same text as in the document query, so both select by the same rule.
    QString sqlAgenti = QStringLiteral("SELECT DISTINCT CliFor.idCliFor, CliFor.nomeAbituale FROM CliFor INNER JOIN Agenti ON "
                                       "Agenti.idCliFor = CliFor.idCliFor INNER JOIN TestataFatture ON TestataFatture.idAgente = "
                                       "Agenti.idCliFor")
                        + (incassate ? registrazioni : QString()) + QStringLiteral(" WHERE") + periodo;
    // Values follow the order of the placeholders: here the dates come first and the agent last,
    // while the document query wants the agent first.
    QVariantList valoriAgenti{Iso(o.DataIni), Iso(o.DataFin)};
    if (o.idAgente) {
        sqlAgenti += QStringLiteral(" AND CliFor.idCliFor = ?");
        valoriAgenti << *o.idAgente;
    }
    sqlAgenti += QStringLiteral(" ORDER BY CliFor.nomeAbituale");
    // Positions of the columns in the SELECT below, so the two must change together. Incassato
    // exists in the collected mode alone.
    enum { Id, Numero, Data, Tipo, Totale, Iva, Sconto, Cliente, Anno, Incassato };
    // In the collected mode the join yields one row per matching movement, so an invoice paid in
    // two instalments appears twice, each time with its own collected amount.
    const QString sqlDocumenti =
        QStringLiteral("SELECT TestataFatture.IdDocumento, TestataFatture.Numero, TestataFatture.Data, TestataFatture.TipoDocumento, "
                       "TestataFatture.ImportoTotale, TestataFatture.ImportoIVA, TestataFatture.ScontoAbituale, CliFor.nomeAbituale, TestataFatture.Anno")
        + (incassate ? QStringLiteral(", PrimanotaMovimenti.Importo") : QString())
        + QStringLiteral(" FROM CliFor INNER JOIN TestataFatture ON TestataFatture.idCliFor = CliFor.idCliFor")
        + (incassate ? registrazioni : QString()) + QStringLiteral(" WHERE TestataFatture.idAgente = ? AND") + periodo
        + QStringLiteral(" ORDER BY CliFor.nomeAbituale, TestataFatture.Anno, TestataFatture.Numero")
        + (incassate ? QStringLiteral(", PrimanotaMovimenti.DataMovimento, PrimanotaMovimenti.idMovimento") : QString());

    db::Lettura lettura(c);
    // The agents are copied to a list and their cursor closes with the block, before the document
    // cursor is opened.
    QList<QPair<qint32, QString>> agenti;
    {
        db::Cursore k(c, sqlAgenti);
        k.Esegui(valoriAgenti);
        while (k.Successiva())
            agenti.append({qint32(k.Intero(0)), k.Testo(1)});
    }
    // Leaves before anything is written to the file.
    if (agenti.isEmpty())
        return TestoNienteDaStampare;

    const ColonnaStampa numero{.Larghezza = 7, .Allineamento = Allinea::Destra, .Tipo = Formato::Numero, .Inizio = 1};
    const ColonnaStampa data{.Larghezza = 10, .Inizio = 9}, cliente{.Larghezza = 25, .Inizio = 20};
    const ColonnaStampa imponibile = Colonna(46), seconda = Colonna(60), terza = Colonna(74), quarta = Colonna(88);
    const ColonnaStampa libera{.Inizio = 1, .Intera = true};
    modStampa::Impaginatore f(file);
    const auto linea = [&](const QString& testo) {
        f.Testo(libera, testo);
        f.ScriviRiga();
    };
    // One cursor serves all the agents; it is executed again with new values on each turn.
    db::Cursore documenti(c, sqlDocumenti);
    bool primo = true;
    for (const auto& [idAgente, nomeAgente] : std::as_const(agenti)) {
        // On paper each agent starts a new page, with no break before the first; on screen the
        // agents follow one another.
        if (!primo && !file.PerVideo())
            file.ScriviSaltoPagina();
        primo = false;
        const modAgenti::RegolaAgente regola = modAgenti::LeggiAgente(c, idAgente);
        f.ScriviRiga();
        linea(QStringLiteral("Agente: ") + nomeAgente);
        f.ScriviRiga();
        if (incassate) {
            // The headings are spaced by hand to match the columns: "Imponibile" ends at 58, where
            // the column starting at 46 ends. Moving a column means changing these texts and the
            // dashes too.
            linea(QStringLiteral("Fattura del        Cliente                      Imponibile        Totale     Incassato   Provvigione"));
            linea(QString(100, u'-'));
        } else {
            linea(QStringLiteral("Fattura del        Cliente                      Imponibile   Provvigione"));
            linea(QString(72, u'-'));
        }
        Importo totImponibile, totTotale, totIncassato, totProvvigione;
        documenti.Esegui({idAgente, Iso(o.DataIni), Iso(o.DataFin)});
        while (documenti.Successiva()) {
            Importo imp = campi::DenaroRealeDaDb(documenti.Valore(Totale));
            Importo iva = campi::DenaroRealeDaDb(documenti.Valore(Iva));
            const Importo incassato = incassate ? Importo::DaDb(documenti.Valore(Incassato)) : Importo();
            float quota = 100;
            // The share collected is measured on the total with VAT: 610 received on 1000 + 220 is
            // 50 %, so half the commission is due. With a zero taxable amount there is no division
            // and the share stays 100.
            if (incassate && !imp.Zero())
                quota = float(100 * incassato.ToDouble() / (imp + iva).ToDouble());
            const Provvigione p = ProvvigioneFattura(ctx, regola, qint32(documenti.Intero(Id)), float(documenti.Reale(Sconto)), quota);
            if (p.rifiuto)
                return *p.rifiuto + QStringLiteral(" (fattura n. ") + documenti.Testo(Numero) + QLatin1Char('/')
                       + documenti.Testo(Anno) + QLatin1Char(')');
            Importo provvigione = p.importo;
            // Types other than "F" count against the agent: a taxable 200 with a commission of 10
            // is printed and totalled as -200 and -10. The signs change after the share has been
            // worked out from the stored amounts.
            if (documenti.Testo(Tipo) != QLatin1String("F")) {
                imp = -imp;
                iva = -iva;
                provvigione = -provvigione;
            }
            f.Numero(numero, documenti.Intero(Numero));
            f.Testo(data, modDate::DataInTesto(campi::DataDaDb(documenti.Valore(Data))));
            f.Testo(cliente, documenti.Testo(Cliente));
            f.Importo(imponibile, imp);
            // The second column holds the total with VAT in the collected mode and the commission
            // in the other.
            if (incassate) {
                f.Importo(seconda, imp + iva);
                f.Importo(terza, incassato);
                f.Importo(quarta, provvigione);
            } else {
                f.Importo(seconda, provvigione);
            }
            f.ScriviRiga();
            totImponibile += imp;
            totTotale += imp + iva;
            totIncassato += incassato;
            // Adds the amount as printed, sign included, so the total agrees with the column above
            // it.
            totProvvigione += provvigione;
        }
        if (incassate) {
            linea(QStringLiteral("                                             ------------- ------------- ------------- -------------"));
            f.Importo(imponibile, totImponibile);
            f.Importo(seconda, totTotale);
            f.Importo(terza, totIncassato);
            f.Importo(quarta, totProvvigione);
        } else {
            linea(QStringLiteral("                                             ------------- -------------"));
            f.Importo(imponibile, totImponibile);
            f.Importo(seconda, totProvvigione);
        }
        f.ScriviRiga();
    }
    return std::nullopt;
}

}  // namespace Provvigioni
