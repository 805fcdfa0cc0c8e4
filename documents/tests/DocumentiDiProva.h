#pragma once
// Documents of the record tests: rows, a new document of a kind for a client, a batch save,
// and what the tests read back (counters, row counts, stock).

#include <QtTest>
#include <memory>

#include "DatiProva.h"
#include "Fixture.h"
#include "core/Contesto.h"
#include "core/modDatabase.h"
#include "core/modOpzioni.h"
#include "documents/modDocumenti.h"

namespace documentiprova {

using namespace modDocumenti;
using documenti::TipoDocumento;
using modErroriCondivisione::Scrittura;

inline db::Connessione& Db() { return modDatabase::Db(); }

// The firm the record tests start from: "Alfa" entered with default options and settings, the
// client "ROSSI" and the articles A (10 in stock, minimum 5) and B (10 in stock).
inline void ApriDitta(std::unique_ptr<AmbienteTest>& amb, qint64& cliente)
{
    amb = std::make_unique<AmbienteTest>();
    amb->EntraInDitta(QStringLiteral("Alfa"));
    OpzioniProgramma = OpzioniProgrammaT();
    ImpostazioniTesto = ImpostazioniTestoT();
    QVERIFY(modDatabase::ApriDatabase());
    cliente = datiprova::CliFor(QStringLiteral("ROSSI"));
    datiprova::Articolo(QStringLiteral("A"), {{QStringLiteral("Giacenza"), 10}, {QStringLiteral("ScortaMinima"), 5}});
    datiprova::Articolo(QStringLiteral("B"), {{QStringLiteral("Giacenza"), 10}});
}
inline decimale::Numero N(const QString& testo) { return modRigheDocumento::NumeroRiga(testo); }

inline RigaDocumento Riga(const QString& codice, const QString& quantita, const QString& prezzo = QStringLiteral("10"))
{
    RigaDocumento r;
    r.Codice = codice;
    r.Descrizione = QStringLiteral("articolo ") + codice;
    r.Quantita = N(quantita);
    r.Prezzo = N(prezzo);
    return r;
}

inline Documento Nuovo(TipoDocumento tipo, qint32 numero, qint64 cliente, const QDate& data = QDate(2026, 3, 10))
{
    Documento d;
    d.Tipo = tipo;
    d.Numero = numero;
    d.Data = data;
    d.IdClifor = cliente;
    d.Voci = {Riga(QStringLiteral("A"), QStringLiteral("2")), Riga(QString(), QStringLiteral("0"), QStringLiteral("0")),
              Riga(QStringLiteral("B"), QStringLiteral("1,5"))};
    if (tipo == TipoDocumento::Ddt)
        d.Trasporto.idDestinazione = qint32(cliente);
    return d;
}

// Saves in one batch unit; the record takes the result once committed.
inline void Salva(Documento& d, db::Connessione& c = Db(), const ScrittureAggiuntive& azioni = {})
{
    DocumentoScritto scritto;
    QVERIFY(modErroriCondivisione::EseguiSenzaDomande(c, [&](Scrittura& s) { scritto = d.Scrivi(s, Contesto::Corrente(), azioni); }));
    d.Applica(scritto);
}

inline QVariant Contatore(int anno, TipoDocumento tipo, db::Connessione& c = Db())
{
    return c.Valore(QStringLiteral("SELECT Progressivo FROM ProgrDocumenti WHERE Anno = ? AND TipoDocumento = ?"),
                    {anno, documenti::Codice(tipo)});
}

inline void ImpostaContatore(int anno, TipoDocumento tipo, int valore)
{
    Db().Esegui(QStringLiteral("INSERT OR REPLACE INTO ProgrDocumenti (Anno, TipoDocumento, Progressivo) VALUES (?, ?, ?)"),
                {anno, documenti::Codice(tipo), valore});
}

inline int Conta(const QString& tabella)
{
    return Db().Valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toInt();
}

inline double Giacenza(const QString& codice)
{
    return Db().Valore(QStringLiteral("SELECT Giacenza FROM Magazzino WHERE Codice = ?"), {codice}).toDouble();
}

}  // namespace documentiprova
