#pragma once
// A small firm for the accounting books: the 2003 accounting year in euro and, over two days
// of March, three journal articles: a sale registered with VAT (a document, a VAT progressive
// and its VAT row), a cash deposit without registration, and a payment to a supplier whose row
// names its own party, has its own description and a cost centre. The journal counter of the
// year stands at 41.

#include "accounting/tests/DittaContabile.h"
#include "core/Contesto.h"
#include "core/DatiSessione.h"

namespace dittalibri {

using dittacontabile::I;

struct Ditta : dittacontabile::Ditta {
    QString cartella;
    qint32 vendita = 0;     // the registration of the sale
    qint32 articoli[3] = {};

    Ditta()
    {
        cartella = amb.CreaDitta(QStringLiteral("Contabile"));
        Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'ROSSI MARIO SRL ', RagioneSociale2 = '', "
                              "PartitaIVA = '01234567890', Indirizzo = 'VIA ROMA 1', cap = '20100', Citta = 'MILANO', "
                              "Provincia = 'MI', IntestazioneGiornale = 'LIBRO GIORNALE'"));
        Esegui(QStringLiteral("INSERT INTO EserciziContabili (Anno, DataIni, DataFin) VALUES (2003, '2003-01-01', '2003-12-31')"));
        Esegui(QStringLiteral("INSERT INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (2003, 'STA_GIORN', 41)"));
        Esegui(QStringLiteral("UPDATE PianoConti SET ClienteFornitore = 'C' WHERE idConto = '002.001.001'"));
        Esegui(QStringLiteral("UPDATE PianoConti SET ClienteFornitore = 'F' WHERE idConto = '003.001.001'"));
        Esegui(QStringLiteral("INSERT INTO TabellaCDC (CDC, Descrizione) VALUES ('AMM', 'Amministrazione')"));

        vendita = Inserisci(QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, progrIVA, "
                                           "NRegistroIVA, EsercizioIVA, IdClifor, TipoIVA, CreatoDa) "
                                           "VALUES ('2003-03-03', '2003-03-01', 'FT 12/2003 BIS', 7, 1, 2003, ?, 'V', 'P_')"),
                            {cliente});
        Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA, NRegistroIVA) "
                              "VALUES (?, 1, 22, ?, ?, 1)"),
               {vendita, I("1000").PerDb(), I("220").PerDb()});
        articoli[0] = Articolo(QStringLiteral("2003-03-03"), QStringLiteral("Vendita merci a cliente con fattura"), vendita,
                               {{"002.001.001", I("1220"), Importo(), QVariant(), QString(), QString()},
                                {"006.001.001", Importo(), I("1000"), QVariant(), QString(), QString()},
                                {"004.002.001", Importo(), I("220"), QVariant(), QString(), QString()}});
        articoli[1] = Articolo(QStringLiteral("2003-03-03"), QStringLiteral("Versamento in banca"), QVariant(),
                               {{"001.002.001", I("500,5"), Importo(), QVariant(), QString(), QString()},
                                {"001.001.001", Importo(), I("500,5"), QVariant(), QString(), QString()}});
        articoli[2] = Articolo(QStringLiteral("2003-03-04"), QStringLiteral("Pagamento fornitore"), QVariant(),
                               {{"003.001.001", I("1234567,89"), Importo(), fornitore, QStringLiteral("Saldo fattura 5"),
                                 QStringLiteral("AMM")},
                                {"001.001.001", Importo(), I("1234567,89"), QVariant(), QString(), QString()}});
    }

    struct Riga {
        const char* conto;
        Importo dare, avere;
        QVariant cliFor;
        QString descrizione;
        QString cdc;
    };
    // An article dated (registration and competence) on the day, its rows numbered in order.
    qint32 Articolo(const QString& data, const QString& descrizione, const QVariant& idPrimanota, const QList<Riga>& righe)
    {
        const qint32 id = Inserisci(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, idPrimanota, "
                                                   "UltimaModifica, Tipo, nomeUtente) VALUES (?, ?, ?, ?, ?, 'P', 'mario')"),
                                    {data, data, descrizione, idPrimanota, data + QStringLiteral(" 10:00:00")});
        int n = 0;
        for (const Riga& r : righe)
            Esegui(QStringLiteral("INSERT INTO GiornaleRighe (idTestata, NumeroRiga, idConto, ImportoDare, ImportoAvere, ImportoDareEuro, "
                                  "ImportoAvereEuro, Descrizione, IdClifor, CDC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, ++n, QString::fromLatin1(r.conto), r.dare.PerDb(), r.avere.PerDb(), r.dare.PerDb(), r.avere.PerDb(),
                    r.descrizione.isNull() ? QVariant() : QVariant(r.descrizione), r.cliFor,
                    r.cdc.isNull() ? QVariant() : QVariant(r.cdc)});
        return id;
    }

    // The session of the 2003 accounting year.
    void Sessione()
    {
        DatiSessioneT& s = amb.contesto.Sessione;
        s.AnnoContabile = 2003;
        s.DataIniContabile = QDate(2003, 1, 1);
        s.DataFinContabile = QDate(2003, 12, 31);
        s.MonetaEsercizio = QStringLiteral("E");
        s.DataDiLavoro = QDate(2003, 3, 10);
    }

    // The windows' connection: the context opens the same firm file, and the firm's folder
    // becomes the current one.
    void ApriNelContesto()
    {
        Sessione();
        QDir::setCurrent(cartella);
        amb.contesto.CartellaDitta = cartella;
        amb.contesto.ImpostaConnessione(std::make_unique<db::Connessione>(cartella + QStringLiteral("/Brevix.mdb")));
    }
};

}  // namespace dittalibri
