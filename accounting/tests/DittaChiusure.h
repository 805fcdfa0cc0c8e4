/*
 * Prepares a test database for the closings and reads their results back as text that tests can
 * compare. The constructor lays down accounts and years; Articolo then fills the journal, and
 * ContoEconomico and StatoPatrimoniale build the parameters for a closing from the same account
 * codes and years. Afterwards Articoli, Marche and GiornaleQuadra report what the journal and the
 * year marks hold. The state lies in the database, so the order of calls is the order of the
 * writes, and UltimoArticolo has to be taken before a closing to tell its articles from earlier
 * ones.
 */
#pragma once
// A firm for the year-end closings: the accounting test firm with a chart of both kinds, the
// accounts a closing writes on, euro years 2024 and 2025 and lire years 2000 and 2001 followed
// by the euro year 2002; journal articles are written by competence date, in either currency.

#include "accounting/tests/DittaContabile.h"
#include "accounting/modChiusure.h"
#include "core/modTesto.h"

namespace dittachiusure {

using dittacontabile::I;

struct Ditta : dittacontabile::Ditta {
    Ditta()
    {
        // Classifies the inherited accounts by comparing codes as text: "004.001.001" sorts below
        // "005" and becomes SP, "005.001.001" becomes CE. It must run before the inserts below, or
        // it would turn 008 and 009 accounts, which are SP, into CE.
        Esegui(QStringLiteral("UPDATE PianoConti SET Tipo = CASE WHEN idConto < '005' THEN 'SP' ELSE 'CE' END, "
                              "ClienteFornitore = CASE idConto WHEN '002.001.001' THEN 'C' WHEN '003.001.001' THEN 'F' ELSE 'A' END, "
                              "Tipo2 = CASE WHEN idConto < '003' OR idConto LIKE '005%' THEN 'AC' ELSE 'PR' END"));
        // ContoEconomico and StatoPatrimoniale name these codes from 007 on, so a code changed
        // here has to change there too.
        const QList<QVariantList> conti = {
            {"001.003.001", "Macchinari", "SP", "AC"},          {"001.004.001", "Arredi", "SP", "AC"},
            {"007.001.001", "Conto economico", "CE", "PR"},     {"008.001.001", "Utile d'esercizio", "SP", "PR"},
            {"008.002.001", "Perdita d'esercizio", "SP", "AC"}, {"009.001.001", "Bilancio di chiusura", "SP", "PR"},
            {"009.002.001", "Bilancio di apertura", "SP", "PR"}, {"009.003.001", "Differenze dare", "SP", "AC"},
            {"009.004.001", "Differenze avere", "SP", "PR"},
        };
        for (const QVariantList& r : conti)
            Esegui(QStringLiteral("INSERT INTO PianoConti (idConto, Descrizione, Tipo, Tipo2, ClienteFornitore) VALUES (?, ?, ?, ?, 'A')"), r);
        Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2000, '2000-01-01', '2000-12-31'), "
                              "(2001, '2001-01-01', '2001-12-31'), (2002, '2002-01-01', '2002-12-31'), "
                              "(2024, '2024-01-01', '2024-12-31'), (2025, '2025-01-01', '2025-12-31')"));
    }

    // One row: the account, the amounts of the year's currency (in a lire year the euro
    // columns take their conversion unless given), and the row's own party.
    struct Riga {
        // The pointers are kept, not the text: what they point to must live until Articolo
        // returns, as string literals do.
        const char* conto;
        const char* dare = "";
        const char* avere = "";
        QVariant cliFor = {};
        const char* dareEuro = nullptr;  // lire rows: the stored euro, when not the conversion
        const char* avereEuro = nullptr;
    };
    // Empty text means zero. The pointer is read at once, so a null one must be sorted out by the
    // caller, as Articolo does for the euro fields.
    static Importo Valore(const char* t) { return *t ? I(t) : Importo(); }

    // An article of the competence date; `lire` writes the lire columns with euro beside them.
    qint32 Articolo(const QString& competenza, const QList<Riga>& righe, bool lire = false, const QVariant& idPrimanota = {},
                    const QString& data = QString())
    {
        // Without `data` the article is dated on its competence date; give it to register an
        // article on a later day than the one it counts for.
        const qint32 id = Inserisci(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, idPrimanota, "
                                                   "Tipo, LinkPrimanotaMovimenti) VALUES (?, ?, 'Prova', ?, 'D', 0)"),
                                    {data.isEmpty() ? competenza : data, competenza, idPrimanota});
        int n = 0;
        for (const Riga& r : righe) {
            const Importo dare = Valore(r.dare), avere = Valore(r.avere);
            // In a euro article the amounts go to the euro columns and the lire ones stay zero,
            // which is how GiornaleQuadra tells the two kinds apart.
            Importo dareEuro = dare, avereEuro = avere, dareLire, avereLire;
            if (lire) {
                dareLire = dare;
                avereLire = avere;
                // The pointer is tested, not the text: null takes the conversion, while "" stores
                // a zero euro amount. This lets a test store euro amounts that differ from the
                // conversion.
                dareEuro = r.dareEuro ? Valore(r.dareEuro) : modTesto::LireInEuro(dare);
                avereEuro = r.avereEuro ? Valore(r.avereEuro) : modTesto::LireInEuro(avere);
            }
            // Rows are numbered from 1 in the order given and written without checking that Dare
            // equals Avere.
            Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDare, ImportoAvere, ImportoDareEuro, "
                                  "ImportoAvereEuro, IdClifor) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, ++n, QString::fromLatin1(r.conto), dareLire.PerDb(), avereLire.PerDb(), dareEuro.PerDb(), avereEuro.PerDb(),
                    r.cliFor});
        }
        return id;
    }

    // A registration of the party, for the articles that belong to it.
    qint32 Registrazione(qint32 idCliFor, const QString& data)
    {
        // The VAT year is the first four characters of the date, so `data` must be in ISO form:
        // "2025-01-15" gives 2025, while "15/01/2025" would give 0.
        return Inserisci(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, TipoIVA, NRegistroIVA, EsercizioIVA, "
                                        "IdClifor, CreatoDa) VALUES (?, 'V', 1, ?, ?, 'P_')"),
                         {data, data.left(4).toInt(), idCliFor});
    }

    static modChiusure::Esercizio Anno(int anno)
    {
        // The years are calendar years, lire up to 2001 and euro from 2002, matching the rows the
        // constructor inserts; the table itself is not read.
        return {anno, QDate(anno, 1, 1), QDate(anno, 12, 31), anno <= 2001 ? contabilita::Moneta::Lire : contabilita::Moneta::Euro};
    }

    static modChiusure::DatiContoEconomico ContoEconomico(int anno)
    {
        // For 2024 the closing is registered on 15 January 2025 but counts for 31 December 2024,
        // so the two dates fall in different years and a mix-up between them shows.
        modChiusure::DatiContoEconomico d;
        d.Anno = Anno(anno);
        d.DataRegistrazione = QDate(anno + 1, 1, 15);
        d.DataCompetenza = QDate(anno, 12, 31);
        d.ContoGenerale = QStringLiteral("007.001.001");
        d.ContoUtile = QStringLiteral("008.001.001");
        d.ContoPerdita = QStringLiteral("008.002.001");
        return d;
    }

    static modChiusure::DatiStatoPatrimoniale StatoPatrimoniale(int anno, bool conversione = false)
    {
        // The closing counts for the year's last day and the opening for the next day: for 2001,
        // 31 December 2001 in lire and 1 January 2002 in euro.
        modChiusure::DatiStatoPatrimoniale d;
        d.Anno = Anno(anno);
        d.DataRegistrazione = QDate(anno + 1, 1, 15);
        d.DataChiusura = QDate(anno, 12, 31);
        d.DataApertura = QDate(anno + 1, 1, 1);
        d.ContoChiusura = QStringLiteral("009.001.001");
        d.ContoApertura = QStringLiteral("009.002.001");
        d.Conversione = conversione;
        // The accounts for the differences are filled in only with the conversion; otherwise they
        // keep their defaults.
        if (conversione) {
            d.ContoDifferenzeDare = QStringLiteral("009.003.001");
            d.ContoDifferenzeAvere = QStringLiteral("009.004.001");
        }
        return d;
    }

    void Segna(int anno, bool contoEconomico, bool statoPatrimoniale)
    {
        // Both marks are written at each call, so false clears a mark set earlier. A year without
        // a row changes nothing.
        Esegui(QStringLiteral("UPDATE EserciziContabili SET ChiusoContoEconomico = ?, ChiusoStatoPatrimoniale = ? WHERE Anno = ?"),
               {contoEconomico ? "S" : "N", statoPatrimoniale ? "S" : "N", anno});
    }
    QString Marche(int anno)
    {
        // The income statement's mark comes first: "SN" is a year with that closed and the balance
        // sheet still open. A year without a row gives an empty string.
        const QList<QVariantList> r = c().Righe(
            QStringLiteral("SELECT ChiusoContoEconomico || ChiusoStatoPatrimoniale FROM EserciziContabili WHERE Anno = ?"), {anno});
        return r.value(0).value(0).toString();
    }

    // The articles after `dopo`, each as its header line then its rows:
    //   "DESCRIZIONE competenza dare/avere L:importo E:importoEuro D/0"
    //   "  conto L:dare/avere E:dare/avere [P:party]"
    QStringList Articoli(qint32 dopo = 0)
    {
        // Articles come in id order and rows by NumeroRiga, so the list can be compared line by
        // line with an expected one. A header ends in " ?" when the article is tied to a
        // registration or a model, and a row shows " P:" only when it has a party.
        QStringList testo;
        const auto t = [](const QVariant& v) { return Importo::DaDb(v).Testo(); };
        for (const QVariantList& a : c().Righe(QStringLiteral("SELECT idTestata, Descrizione, DataArticolo, DataCompetenza, ContoDare, "
                                                              "ContoAvere, Importo, ImportoEuro, Tipo, LinkPrimanotaMovimenti, "
                                                              "idPrimanota IS NULL AND idModello IS NULL "
                                                              "FROM GiornaleTestata WHERE idTestata > ? ORDER BY idTestata"),
                                               {dopo})) {
            testo << QStringLiteral("%1 %2 %3 %4/%5 L:%6 E:%7 %8/%9%10")
                         .arg(a.at(1).toString(), a.at(2).toString(), a.at(3).toString(), a.at(4).toString(), a.at(5).toString(),
                              t(a.at(6)), t(a.at(7)), a.at(8).toString(), a.at(9).toString(), a.at(10).toBool() ? QString() : QStringLiteral(" ?"));
            for (const QVariantList& r : c().Righe(QStringLiteral("SELECT idConto, ImportoDare, ImportoAvere, ImportoDareEuro, ImportoAvereEuro, "
                                                                  "IdClifor FROM GiornaleRighe WHERE idTestata = ? ORDER BY NumeroRiga"),
                                                   {a.at(0)}))
                testo << QStringLiteral("  %1 L:%2/%3 E:%4/%5%6")
                             .arg(r.at(0).toString(), t(r.at(1)), t(r.at(2)), t(r.at(3)), t(r.at(4)),
                                  r.at(5).isNull() ? QString() : QStringLiteral(" P:") + r.at(5).toString());
        }
        return testo;
    }
    // Take it before a closing and pass it to Articoli as `dopo` to list only what was added
    // since. An empty journal gives 0, which is also the default there and lists everything.
    qint32 UltimoArticolo() { return c().Valore(QStringLiteral("SELECT COALESCE(MAX(idTestata), 0) FROM GiornaleTestata")).toInt(); }

    // Every article balanced in the currency it is kept in (lire when it has lire: its euro
    // columns are conversions row by row).
    bool GiornaleQuadra()
    {
        // Counts the articles that do not balance, so zero means a balanced journal, an empty one
        // included. Lire totals of 1000 and 1000 pass even if the rounded euro columns differ by a
        // cent; with both lire totals at zero, euro totals of 10.00 and 9.99 fail. The sums come
        // from the rows, so an article without rows is not noticed.
        return c().Valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT idTestata FROM GiornaleRighe GROUP BY idTestata "
                                         "HAVING SUM(ImportoDare) <> SUM(ImportoAvere) OR (SUM(ImportoDare) = 0 AND SUM(ImportoAvere) = 0 "
                                         "AND SUM(ImportoDareEuro) <> SUM(ImportoAvereEuro)))"))
                   .toInt()
               == 0;
    }
};

}  // namespace dittachiusure
