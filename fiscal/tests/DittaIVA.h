#pragma once
// A small firm for the VAT outputs: the 2024 VAT year in euro with one register, VAT codes
// (ordinary, partly deductible, exempt, reverse charge), two parties, and helpers that write
// registrations with their VAT rows, cash-basis invoices and their payments with their articles.

#include <QtTest>

#include "Fixture.h"
#include "core/Contesto.h"
#include "platform/Database.h"
#include "platform/Importo.h"

namespace dittaiva {

inline Importo I(const char* testo) { return *Importo::DaTesto(QString::fromUtf8(testo)); }

struct RigaIva {
    int codice;
    const char* imponibile;
    const char* iva;
    int registro = 1;
};

struct Ditta {
    AmbienteTest amb;
    QString cartella;
    qint32 rossi = 0;
    qint32 bianchi = 0;

    Ditta()
    {
        cartella = amb.CreaDitta(QStringLiteral("IVA"));
        amb.contesto.ImpostaConnessione(std::make_unique<db::Connessione>(cartella + QStringLiteral("/Brevix.mdb")));
        Esegui(QStringLiteral("UPDATE DatiAzienda SET RagioneSociale1 = 'ROSSI MARIO SRL', RagioneSociale2 = '', PartitaIVA = '01234567890', "
                              "Indirizzo = 'VIA ROMA 1', cap = '20100', Citta = 'MILANO', Provincia = 'MI', "
                              "IntestazioneIvaAcquisti = 'REGISTRO ACQUISTI', IntestazioneIvaVendite = 'REGISTRO VENDITE', "
                              "IntestazioneCorrispettivi = 'REGISTRO CORRISPETTIVI'"));
        Esegui(QStringLiteral("INSERT INTO EserciziIVA (Anno, DataIni, DataFin) VALUES (2024, '2024-01-01', '2024-12-31')"));
        rossi = Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('ROSSI', 'Rossi', 'C')"));
        bianchi = Inserisci(QStringLiteral("INSERT INTO CliFor (nomeAbituale, RagioneSociale1, ClienteOFornitore) VALUES ('BIANCHI', 'Bianchi', 'F')"));
        const QList<QVariantList> codici = {{8, "Esente art. 10", 0.0, 100},      {10, "IVA 10%", 10.0, 100},
                                            {17, "Reverse charge 22%", 22.0, 100}, {22, "IVA 22%", 22.0, 100},
                                            {40, "IVA 22% detraibile 40%", 22.0, 40}, {50, "IVA 22% detraibile 50%", 22.0, 50}};
        for (const QVariantList& r : codici)
            Esegui(QStringLiteral("INSERT INTO TabellaIVA (idTabIVA, Descrizione, Aliquota, PercDetr) VALUES (?, ?, ?, ?)"), r);
        DatiSessioneT& s = amb.contesto.Sessione;
        s.AnnoIVA = 2024;
        s.DataIniIVA = QDate(2024, 1, 1);
        s.DataFinIVA = QDate(2024, 12, 31);
        s.AnnoContabile = 2024;
        s.MonetaEsercizio = QStringLiteral("E");
        amb.contesto.Opzioni.NRegistriIVA = 1;
    }

    // The windows' firm: its folder becomes the current one, as the firm window makes it.
    void ApriNelContesto()
    {
        QDir::setCurrent(cartella);
        amb.contesto.CartellaDitta = cartella;
    }

    db::Connessione& c() { return amb.contesto.Db(); }
    Contesto& ctx() { return amb.contesto; }
    void Esegui(const QString& sql, const QVariantList& valori = {}) { c().Esegui(sql, valori); }
    qint32 Inserisci(const QString& sql, const QVariantList& valori = {})
    {
        c().Esegui(sql, valori);
        return qint32(c().UltimoId());
    }

    struct Testata {
        const char* data;
        const char* tipo;
        int progr;
        const char* documento = "";
        bool nota = false;
        qint32 cliFor = 0;
        int registro = 1;
        const char* totale = nullptr;  // the rows' sum when not given
        QVariant idDocumento = QVariant();
        const char* creatoDa = "P_";
    };
    // A registration with its VAT rows; returns its id.
    qint32 Registrazione(const Testata& t, const QList<RigaIva>& righe)
    {
        Importo totale;
        for (const RigaIva& r : righe)
            totale += I(r.imponibile) + I(r.iva);
        if (t.totale)
            totale = I(t.totale);
        const qint32 id = Inserisci(
            QStringLiteral("INSERT INTO PrimanotaDocumenti (DataRegistrazione, DataDocumento, NDocumento, progrIVA, NRegistroIVA, EsercizioIVA, "
                           "IdClifor, TipoIVA, NotaAccredito, CreatoDa, IdDocumento, ImportoTotale) VALUES (?, ?, ?, ?, ?, 2024, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(t.data), QString::fromLatin1(t.data), QString::fromLatin1(t.documento), t.progr, t.registro,
             t.cliFor ? QVariant(t.cliFor) : QVariant(), QString::fromLatin1(t.tipo), t.nota ? QStringLiteral("S") : QStringLiteral("N"),
             QString::fromLatin1(t.creatoDa), t.idDocumento, totale.PerDb()});
        int n = 0;
        for (const RigaIva& r : righe)
            Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA, NRegistroIVA) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, ++n, r.codice, I(r.imponibile).PerDb(), I(r.iva).PerDb(), r.registro});
        return id;
    }

    // A sales invoice under cash-basis VAT: its document and its registration.
    qint32 FatturaPerCassa(const char* data, int progr, const QList<RigaIva>& righe, bool nota = false, const char* totale = nullptr)
    {
        const qint32 documento = Inserisci(QStringLiteral("INSERT INTO TestataFatture (LiquidazioneIVAPerCassa) VALUES (1)"));
        return Registrazione({.data = data, .tipo = "V", .progr = progr, .documento = "FT", .nota = nota, .cliFor = rossi, .totale = totale,
                              .idDocumento = documento, .creatoDa = "F_"},
                             righe);
    }
    // A due date collected as "Pagamenti/incassi" stores it: settled on the date and tied to its
    // payment article of kind "M".
    void Pagamento(qint32 registrazione, const char* data, const char* importo)
    {
        const int link = c().Valore(QStringLiteral("SELECT COALESCE(MAX(LinkGiornaleTestata), 0) + 1 FROM PrimanotaMovimenti "
                                                   "WHERE idPrimanota = ?"),
                                    {registrazione})
                             .toInt();
        const QString giorno = QString::fromLatin1(data);
        Esegui(QStringLiteral("INSERT INTO PrimanotaMovimenti (idPrimanota, DataScadenza, Importo, DataMovimento, LinkGiornaleTestata) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {registrazione, giorno, I(importo).PerDb(), giorno, link});
        Esegui(QStringLiteral("INSERT INTO GiornaleTestata (DataArticolo, DataCompetenza, Descrizione, idPrimanota, Tipo, "
                              "LinkPrimanotaMovimenti) VALUES (?, ?, 'Incasso', ?, 'M', ?)"),
               {giorno, giorno, registrazione, link});
    }

    // A VAT row whose code is then removed from the table, as a damaged file holds it.
    void CodiceMancante(qint32 registrazione, int codice)
    {
        Esegui(QStringLiteral("PRAGMA foreign_keys = OFF"));
        Esegui(QStringLiteral("INSERT INTO PrimanotaIVA (idPrimanota, nOrdine, idTabIVA, Imponibile, ImportoIVA, NRegistroIVA) "
                              "VALUES (?, 9, ?, 10000000, 2200000, 1)"),
               {registrazione, codice});
        Esegui(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
};

// The lines of a report file (trailing blanks are not written).
inline QStringList Righe(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<illeggibile>")};
    QStringList r = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

}  // namespace dittaiva
