#pragma once
// What the tests of the invoice family's "Prev./D.d.t." pop-up share: a source document of the
// invoice firm's client, the pop-up of a window, one document loaded by number, the rows shown
// and the links a save leaves on a source.

#include <QAbstractItemModel>
#include <QAction>
#include <QTableView>
#include <QtTest>

#include "FinestreModali.h"
#include "GestoreFinestre.h"
#include "core/TipiDocumento.h"
#include "documents/frmChiediNumeroAnno.h"
#include "documents/tests/DittaFatture.h"
#include "documents/ui/FinestraTestataDocumento.h"
#include "documents/ui/MenuCarica.h"
#include "documents/ui/ModelloRigheDocumento.h"

namespace caricaprova {

// A document of the client dated 05/03/2024 with two rows (2 × 40,00 at 22%, 1 × 15,50 at 10%);
// `altri` sets further header columns.
inline qint32 Sorgente(Ditta& d, TipoDocumento tipo, int numero, QVariantMap altri = {})
{
    const TipologiaDocumento& k = TipiDocumento::Di(tipo);
    altri.insert(QStringLiteral("Numero"), numero);
    altri.insert(QStringLiteral("Anno"), 2024);
    altri.insert(QStringLiteral("Data"), QStringLiteral("2024-03-05"));
    if (!altri.contains(QStringLiteral("IdClifor")))
        altri.insert(QStringLiteral("IdClifor"), d.cliente);
    altri.insert(QStringLiteral("Moneta"), QStringLiteral("E"));
    if (!altri.contains(QStringLiteral("PrezziUnitariIVACompresa")))
        altri.insert(QStringLiteral("PrezziUnitariIVACompresa"), QStringLiteral("N"));
    if (tipo == TipoDocumento::Ddt)
        altri.insert(QStringLiteral("FatturareDDT"), QStringLiteral("S"));
    else
        altri.insert({{QStringLiteral("idCondPag"), d.condPag}, {QStringLiteral("BancaAppoggio"), QStringLiteral("BANCA UNO")}});
    if (tipo == TipoDocumento::OrdineCliente)
        altri.insert(QStringLiteral("Evaso"), QStringLiteral("N"));
    QStringList posti(altri.size(), QStringLiteral("?"));
    d.c().Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(k.Testata(), altri.keys().join(u','), posti.join(u',')),
                 altri.values());
    const qint32 id = qint32(d.c().UltimoId());
    int n = 0;
    for (const QVariantList& r : QList<QVariantList>{{"A", "Viti", 2, 40.0, 22}, {"B", "Dadi", 1, 15.5, 10}})
        d.c().Esegui(QStringLiteral("INSERT INTO %1 (idDocumento, NumeroRiga, Codice, Descrizione, quantita, Prezzo, sconto, idTabIVA) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 0, ?)")
                         .arg(k.Righe()),
                     QVariantList{id, ++n} + r);
    return id;
}

inline MenuCarica* Menu(QWidget& f) { return f.findChild<MenuCarica*>(QStringLiteral("mnuCarica")); }

// An item of the pop-up loading one document, chosen by number in 2024.
inline void CaricaUno(QWidget& f, const char* voce, int numero)
{
    GestoreFinestre<frmChiediNumeroAnno> scelta([numero](frmChiediNumeroAnno& c, const bool&) {
        Scrivi(c.txtNumero, QString::number(numero));
        Scrivi(c.txtAnno, QStringLiteral("2024"));
        c.cmdOk->click();
    });
    QAction* a = Menu(f)->Voce(voce);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(scelta.aperte, 1);
}

template <class R>
QStringList Descrizioni(FinestraTestataDocumento<R>& f)
{
    QStringList d;
    const QAbstractItemModel* m = f.TDBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        d << m->index(r, ModelloRigheDocumento::ColDescrizione).data().toString();
    return d;
}

inline QVariant Legame(Ditta& d, TipoDocumento tipo, qint32 id, const char* colonna = "idFattura")
{
    return d.Valore(QStringLiteral("SELECT %1 FROM %2 WHERE IdDocumento = ?").arg(QLatin1String(colonna), TipiDocumento::Di(tipo).Testata()),
                    {id});
}

}  // namespace caricaprova
